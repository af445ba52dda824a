// Window documents: the XML form of the raw ".xwnd" files and the binary
// record of the compiled window library, and the text form of the text
// colours.
//
// Documents come from outside and are read with care: a window may hold at
// most ms_iMaxDocumentChildren children (and no more than the bytes left can
// hold), and trees nest at most ms_iMaxDocumentDepth deep; a document that
// breaks either is refused with a fault report naming it.

#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/window/ts_guitypeconverters2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "winframe/ts_virtualfilesystem.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The document being loaded, for fault reports; empty when the reader
    // was called on its own.
    bCString & GuiDocumentName()
    {
        static bCString * s_pName = new bCString;
        return *s_pName;
    }

    class CGuiDocumentNameScope
    {
    public:
        explicit CGuiDocumentNameScope(bCString const & a_strName) : m_strBefore(GuiDocumentName())
        {
            GuiDocumentName() = a_strName;
        }
        CGuiDocumentNameScope(CGuiDocumentNameScope const &)             = delete;
        CGuiDocumentNameScope & operator=(CGuiDocumentNameScope const &) = delete;
        ~CGuiDocumentNameScope() { GuiDocumentName() = m_strBefore; }

    private:
        bCString m_strBefore;
    };

    // Set when a read went too deep, so that every level above fails too.
    TSBool & GuiDocumentTooDeep()
    {
        static TSBool s_bTooDeep = TSFalse;
        return s_bTooDeep;
    }

    void ReportGuiDocumentFault(char const * a_pcWhat)
    {
        bCString const & strName = GuiDocumentName();
        bCString         strText;
        strText.Format("eCGuiWindow2 - the window document %s %s", strName.IsEmpty() ? "(stream)" : strName.GetText(),
                       a_pcWhat);
        g_RKReportDataFault(strText.GetText(), "engine/components/gui/resources/window/ts_guiwindowdocument2",
                            __LINE__);
    }

    // The fewest bytes a child takes in the binary form: a string head for
    // its class name and an empty record (versions, sizes and counts).
    constexpr TSI64 s_i64MinChildBytes = 2 + 18;

    // Holds the layout state at Load for the time of a read.
    class CGuiLoadState
    {
    public:
        explicit CGuiLoadState(eCGuiWindow2 & a_Window) : m_Window(a_Window)
        {
            m_Window.SetLayoutState(eELayoutState_Load);
        }
        CGuiLoadState(CGuiLoadState const &)             = delete;
        CGuiLoadState & operator=(CGuiLoadState const &) = delete;
        ~CGuiLoadState() { m_Window.SetLayoutState(eELayoutState_Idle); }

    private:
        eCGuiWindow2 & m_Window;
    };

    // The engine windows among the framework children, in child order.
    std::vector<eCGuiWindow2 *> GuiDocumentChildren(CFXWnd * a_pWnd)
    {
        std::vector<eCGuiWindow2 *> arrChildren;
        if (!a_pWnd || !a_pWnd->GetSafeHandle())
            return arrChildren;
        for (CFXWnd * pChild = a_pWnd->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (eCGuiWindow2 * pWindow = eCGuiWindow2::FromHandle(pChild->GetSafeHandle()))
                if (pWindow->IsDocumentChild())
                    arrChildren.push_back(pWindow);
        return arrChildren;
    }

    // A new window of the class record; null (and nothing left over) for
    // an unknown class or one that is no window.
    eCGuiWindow2 * NewGuiDocumentWindow(bCPropertyObjectTypeBase * a_pType, TSBool & a_bKnown)
    {
        bCPropertyObjectTypeBase * pType = a_pType;
        a_bKnown                         = pType != nullptr;
        if (!pType || !pType->IsKindOf(&eCGuiWindow2::GetThisType()))
            return nullptr;
        bCObjectBase * pObject = pType->CreateNewObject();
        if (!pObject)
            return nullptr;
        if (!pObject->IsKindOf(&eCGuiWindow2::GetThisType()))
        {
            pObject->ReleaseReference();
            return nullptr;
        }
        return static_cast<eCGuiWindow2 *>(pObject);
    }

    eCGuiWindow2 * NewGuiDocumentWindow(bCString const & a_strClassName, TSBool & a_bKnown)
    {
        return NewGuiDocumentWindow(bCPropertyObjectTypeBase::FromName(a_strClassName.GetText()), a_bKnown);
    }

    // The class record of the children's class names in turn: the children
    // of a window are mostly of one class, so the record found for the last
    // name serves the next one of that name while no record registered or
    // left meanwhile.
    class CGuiDocumentClassMemo
    {
    public:
        bCPropertyObjectTypeBase * Find(bCString const & a_strClassName)
        {
            TSU32 const u32Generation = bCPropertyObjectTypeBase::GetTemplateGeneration();
            if (!m_bKnown || u32Generation != m_u32Generation || a_strClassName != m_strName)
            {
                m_pType         = bCPropertyObjectTypeBase::FromName(a_strClassName.GetText());
                m_strName       = a_strClassName;
                m_u32Generation = u32Generation;
                m_bKnown        = TSTrue;
            }
            return m_pType;
        }

    private:
        bCString                   m_strName;
        bCPropertyObjectTypeBase * m_pType         = nullptr;
        TSU32                      m_u32Generation = 0;
        TSBool                     m_bKnown        = TSFalse;
    };
} // namespace

// --- text colours ----------------------------------------------------------------------------

void bTPropertyTypeConverter<bCByteAlphaColor>::ValueToText(bCByteAlphaColor const & a_Value, bCString & a_strText)
{
    a_strText.Format("%i; %i; %i; %i", a_Value.GetRed(), a_Value.GetGreen(), a_Value.GetBlue(), a_Value.GetAlpha());
}

TSBool bTPropertyTypeConverter<bCByteAlphaColor>::TextToValue(bCString const & a_strText, bCByteAlphaColor & a_Value)
{
    TSU8         au8Parts[4] = {};
    TSI32        iPart       = 0;
    char const * pcText      = a_strText.GetText();
    char const * pcStart     = pcText;
    for (char const * pc = pcText;; ++pc)
    {
        if (*pc != ';' && *pc != 0)
            continue;
        if (iPart >= 4)
            return TSFalse;
        bCString strField(pcStart, static_cast<TSI32>(pc - pcStart));
        strField.Trim();
        TSI64 i64Value = 0;
        if (!bCPropertyTypeConverterText::ScanInteger(strField, 0, 255, i64Value))
            return TSFalse;
        au8Parts[iPart++] = static_cast<TSU8>(i64Value);
        if (*pc == 0)
            break;
        pcStart = pc + 1;
    }
    if (iPart != 4)
        return TSFalse;
    a_Value.SetColor(au8Parts[0], au8Parts[1], au8Parts[2], au8Parts[3]);
    return TSTrue;
}

void eCGuiWindowTextConverter::ValueToText(bCUnicodeString const & a_Value, bCString & a_strText)
{
    a_strText = bCString(a_Value);
}

TSBool eCGuiWindowTextConverter::TextToValue(bCString const & a_strText, bCUnicodeString & a_Value)
{
    a_Value = bCUnicodeString(a_strText);
    return TSTrue;
}

// --- loading and saving ------------------------------------------------------------------------

eCGuiWindow2 * eCGuiWindow2::LoadRaw(bCString const & a_strPath)
{
    CGuiDocumentNameScope Scope(a_strPath);
    eCDocObject *         pDoc = eCDocObject::LoadRaw(a_strPath);
    if (!pDoc)
        return nullptr;
    if (!pDoc->IsKindOf(&eCGuiWindow2::GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiWindow2 *>(pDoc);
}

eCGuiWindow2 * eCGuiWindow2::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (!pDoc)
        return nullptr;
    if (!pDoc->IsKindOf(&eCGuiWindow2::GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiWindow2 *>(pDoc);
}

eCGuiWindow2 * eCGuiWindow2::LoadWindowA(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    bCString const strName(a_pcName);
    // Found by its file name where the file-name cache knows it, otherwise
    // in the window folder.
    bCString const strFile = strName + GetClassRawExt();
    bCString       strPath;
    if (!CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(strFile, strPath))
        strPath = GetClassRawPath() + strFile;
    eCGuiWindow2 * pWindow = LoadRaw(strPath);
    if (!pWindow)
        return nullptr;
    pWindow->m_strName = strName;
    pWindow->SetFileTitleA(strName);
    pWindow->SetVisible(TSFalse);
    return pWindow;
}

eCGuiWindow2 * eCGuiWindow2::LoadWindowW(TSWChar const * a_pName)
{
    if (!a_pName)
        return nullptr;
    bCString const strName{bCUnicodeString(a_pName)};
    return LoadWindowA(strName.GetText());
}

TSBool eCGuiWindow2::SaveWindow()
{
    return SaveRaw();
}

TSBool eCGuiWindow2::SaveWindowAsClass(char const * a_pcClassName)
{
    if (m_strName.IsEmpty())
        return TSFalse;
    if (a_pcClassName && *a_pcClassName)
        return SaveRawAsClass(m_strName, GetRawPath(), bCString(a_pcClassName));
    return SaveRawAs(m_strName, GetRawPath());
}

// --- the XML form ------------------------------------------------------------------------------

TSBool eCGuiWindow2::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    a_pNode->SetTag(bCString("Window"));
    if (!eCGuiResource2::Serialize(a_pNode))
        return TSFalse;
    for (eCGuiWindow2 * pChild : GuiDocumentChildren(m_pWnd))
    {
        bCXMLParserNode * pChildNode = a_pNode->InsertChild();
        if (!pChildNode || !pChild->Serialize(pChildNode))
            return TSFalse;
    }
    return TSTrue;
}

TSBool eCGuiWindow2::Deserialize(bCXMLParserNode * a_pNode)
{
    return Deserialize(a_pNode, nullptr);
}

TSBool eCGuiWindow2::Deserialize(bCXMLParserNode * a_pNode, eCGuiWindow2 * a_pParent)
{
    return DeserializeAt(a_pNode, a_pParent, a_pParent ? a_pParent->m_iReadDepth + 1 : 0);
}

TSBool eCGuiWindow2::DeserializeAt(bCXMLParserNode * a_pNode, eCGuiWindow2 * a_pParent, TSI32 a_iDepth)
{
    CGuiLoadState State(*this);
    m_iReadDepth = a_iDepth;
    if (!a_pNode || a_pNode->GetTag() != "Window")
        return TSFalse;
    if (a_iDepth == 0)
        GuiDocumentTooDeep() = TSFalse;
    if (a_iDepth >= ms_iMaxDocumentDepth)
    {
        ReportGuiDocumentFault("nests its windows too deep");
        GuiDocumentTooDeep() = TSTrue;
        return TSFalse;
    }
    // The plain window base makes no window of its own: its document holds
    // its stored values and no children. Every other kind reads into a
    // live window or not at all.
    TSBool const bLive = Create(bCString(), bCPoint(0, 0), a_pParent ? a_pParent->GetHandle() : nullptr);
    if (!bLive && GetObjectType() != &eCGuiWindow2::GetThisType())
        return TSFalse;
    if (!eCGuiResource2::Deserialize(a_pNode))
        return TSFalse;
    if (!bLive)
        return TSTrue;
    TSI32 iChildren = 0;
    for (bCXMLParserNode * pNode = a_pNode->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
    {
        if (pNode->GetTag() != "Window")
            continue;
        bCString strClassName;
        if (!pNode->GetAttribute(bCString("ClassName"), strClassName))
            return TSFalse;
        if (++iChildren > ms_iMaxDocumentChildren)
        {
            ReportGuiDocumentFault("holds too many child windows");
            return TSFalse;
        }
        TSBool         bKnown = TSFalse;
        eCGuiWindow2 * pChild = NewGuiDocumentWindow(strClassName, bKnown);
        if (!pChild)
            continue;
        if (!pChild->DeserializeAt(pNode, this, a_iDepth + 1))
        {
            // The child's window goes with it; the parent's reference too.
            pChild->DeleteWindow();
            pChild->ReleaseReference();
            if (GuiDocumentTooDeep())
                return TSFalse;
            continue;
        }
        // The parent holds the child now.
        pChild->ReleaseReference();
    }
    m_pWnd->SendToBack();
    return TSTrue;
}

// --- the binary form ---------------------------------------------------------------------------

bEDoNotOverwriteMethod eCGuiWindow2::Read(bCIStream & a_Stream)
{
    CGuiLoadState State(*this);
    if (IsWindow())
        ReleaseChildren();
    else
        Create(bCString(), bCPoint(0, 0), nullptr);
    return eCGuiResource2::Read(a_Stream);
}

TSBool eCGuiWindow2::OnRead(bCIStream & a_Stream)
{
    return OnReadAt(a_Stream, m_iReadDepth);
}

TSBool eCGuiWindow2::OnReadAt(bCIStream & a_Stream, TSI32 a_iDepth)
{
    TSI32 iCount = 0;
    a_Stream.Read(iCount);
    if (a_Stream.IsFailed())
        return TSFalse;
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    if (iCount < 0 || iCount > ms_iMaxDocumentChildren || (i64Left >= 0 && iCount > i64Left / s_i64MinChildBytes))
    {
        ReportGuiDocumentFault("gives a child count that cannot be");
        return TSFalse;
    }
    if (iCount > 0 && a_iDepth + 1 >= ms_iMaxDocumentDepth)
    {
        ReportGuiDocumentFault("nests its windows too deep");
        return TSFalse;
    }
    // One string for every child's class name: each read fills it again.
    bCString              strClassName;
    CGuiDocumentClassMemo Classes;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        a_Stream.Read(strClassName);
        if (a_Stream.IsFailed())
            return TSFalse;
        TSBool         bKnown = TSFalse;
        eCGuiWindow2 * pChild = NewGuiDocumentWindow(Classes.Find(strClassName), bKnown);
        if (!pChild)
            return TSFalse;
        pChild->m_iReadDepth = a_iDepth + 1;
        if (!pChild->Create(bCString(), bCPoint(0, 0), GetHandle()) || !pChild->Read(a_Stream) || a_Stream.IsFailed())
        {
            pChild->DeleteWindow();
            pChild->ReleaseReference();
            return TSFalse;
        }
        pChild->ReleaseReference();
    }
    if (IsWindow())
        m_pWnd->SendToBack();
    return eCGuiResource2::OnRead(a_Stream);
}

TSBool eCGuiWindow2::IsDocumentChild() const
{
    return TSTrue;
}

TSBool eCGuiWindow2::OnWrite(bCOStream & a_Stream)
{
    std::vector<eCGuiWindow2 *> const arrChildren = GuiDocumentChildren(m_pWnd);
    a_Stream.Write(static_cast<TSI32>(arrChildren.size()));
    for (eCGuiWindow2 * pChild : arrChildren)
    {
        a_Stream.Write(pChild->GetClassName());
        pChild->Write(a_Stream);
    }
    return eCGuiResource2::OnWrite(a_Stream);
}
