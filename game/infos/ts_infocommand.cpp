#include "game/infos/ts_infocommand.h"

#include <initializer_list>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/admin/ts_trace.h"
#include "game/infos/ts_infolocstring.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoCommand, bCObjectRefBase)

namespace
{
    char const * const g_arrLanguageSuffixes[] = {"_Text", "_StageDir", "_WaveFile"};
    char const * const g_arrAppendixColumns[]  = {"Voice", "Role",          "Info",        "Info Type", "Quest",
                                                  "Order", "Serial Number", "Info Folder", "Parent",    "Owner"};

    // The named properties of the object in the order of the property
    // iteration: the class's own first, then each base's.
    std::vector<bCPropertyTypeBase const *> NamedProperties(bCObjectBase const & a_Object)
    {
        std::vector<bCPropertyTypeBase const *> arrProperties;
        for (bCPropertyObjectTypeBase const * pType = a_Object.GetObjectType(); pType; pType = pType->GetBase())
        {
            for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            {
                bCPropertyTypeBase const & Property = pType->GetPropertyType(i);
                if (!Property.GetPropertyName().IsEmpty())
                    arrProperties.push_back(&Property);
            }
            if (pType->GetBase() == pType)
                break;
        }
        return arrProperties;
    }

    // The first template of the name on the object's class or a base.
    bCPropertyTypeBase const * FindProperty(bCObjectBase const & a_Object, char const * a_pcName)
    {
        bCString const strName(a_pcName);
        for (bCPropertyObjectTypeBase const * pType = a_Object.GetObjectType(); pType; pType = pType->GetBase())
        {
            if (bCPropertyTypeBase const * pProperty = pType->FindPropertyTemplate(strName))
                return pProperty;
            if (pType->GetBase() == pType)
                break;
        }
        return nullptr;
    }

    bCString PropertyText(bCObjectBase const & a_Object, char const * a_pcName)
    {
        bCString strText;
        if (bCPropertyTypeBase const * pProperty = FindProperty(a_Object, a_pcName))
            pProperty->GetValueAsText(&a_Object, strText);
        return strText;
    }

    bool IsOneOf(TSI32 a_iType, std::initializer_list<TSI32> a_Types)
    {
        for (TSI32 iType : a_Types)
            if (iType == a_iType)
                return true;
        return false;
    }

    bool IsInfoText(bCPropertyTypeBase const & a_Property)
    {
        return a_Property.GetValueTypeName() == bCString("gCInfoLocString");
    }

    // The text split at every blank, each word trimmed of white space.
    std::vector<bCString> SplitWords(bCString const & a_strText)
    {
        std::vector<bCString> arrWords;
        char const *          pcText = a_strText.GetText();
        TSI32 const           iCount = a_strText.GetLength();
        TSI32                 iStart = 0;
        for (TSI32 i = 0; i <= iCount; ++i)
        {
            if (i < iCount && pcText[i] != ' ')
                continue;
            bCString strWord(pcText + iStart, i - iStart);
            strWord.Trim();
            arrWords.push_back(strWord);
            iStart = i + 1;
        }
        return arrWords;
    }
} // namespace

char const * gCInfoCommand::GetLanguageColumnSuffix(ETableLanguageColumn a_enuColumn)
{
    if (a_enuColumn < 0 || a_enuColumn >= ETableLanguageColumn_Count)
        return nullptr;
    return g_arrLanguageSuffixes[a_enuColumn];
}

char const * gCInfoCommand::GetAppendixColumnName(ETableAppendixColumn a_enuColumn)
{
    if (a_enuColumn < 0 || a_enuColumn >= ETableAppendixColumn_Count)
        return nullptr;
    return g_arrAppendixColumns[a_enuColumn];
}

gCInfoCommand::gCInfoCommand()  = default;
gCInfoCommand::~gCInfoCommand() = default;

void gCInfoCommand::ReportImproperUse(char const * a_pcMethod)
{
    g_DebugWarnF("The method %s detected an improper usage! \nHint:%s ", a_pcMethod,
                 "Implement this method in derived classes.");
}

eCEntityProxy & gCInfoCommand::AccessEmptyProxy()
{
    static eCEntityProxy s_Proxy;
    // Whatever a caller did to it, it never holds an entity.
    s_Proxy.Clear();
    return s_Proxy;
}

bCString gCInfoCommand::GetCommandName()
{
    bCString strName = GetClassName();
    strName.Replace("gCInfoCommand", "");
    return strName;
}

gEInfoCommand gCInfoCommand::GetCommandType()
{
    ReportImproperUse("gCInfoCommand::GetCommandType");
    return static_cast<gEInfoCommand>(-1);
}

gEInfoCommand gCInfoCommand::GetCommandTypeForScript()
{
    return gEInfoCommand_None;
}

bool gCInfoCommand::GetDialogDescription(SDialogDescription *, gCRuntimeInfo *)
{
    return false;
}

void gCInfoCommand::OldFormatWrite(bCString &, bCString &, bCString &, bCString &, bCString &) const
{
    ReportImproperUse("gCInfoCommand::OldFormatWrite");
}

void gCInfoCommand::OldFormatRead(int, bCString const &, bCString const &, bCString const &, bCString const &,
                                  bCString const &)
{
    ReportImproperUse("gCInfoCommand::OldFormatRead");
}

eCEntityProxy & gCInfoCommand::GetEntityProxy1(gCRuntimeInfo &)
{
    return AccessEmptyProxy();
}

eCEntityProxy & gCInfoCommand::GetEntityProxy2(gCRuntimeInfo &)
{
    return AccessEmptyProxy();
}

void gCInfoCommand::ResetProxies() {}

void gCInfoCommand::GetTableKeys(bTObjArray<bCString> &) {}

bool gCInfoCommand::Execute(gCRuntimeInfo &, bool)
{
    ReportImproperUse("gCInfoCommand::Execute");
    return true;
}

bool gCInfoCommand::IsValid(bCString &, gCInfo const &) const
{
    ReportImproperUse("gCInfoCommand::IsValid");
    return false;
}

void gCInfoCommand::OnAttachedToInfo(gCInfo const &) {}

bCString gCInfoCommand::ToString()
{
    bCString strResult;
    for (bCPropertyTypeBase const * pProperty : NamedProperties(*this))
    {
        bCString strValue;
        pProperty->GetValueAsText(this, strValue);
        if (IsInfoText(*pProperty))
        {
            // The text form of an info text is its key; the line shows the
            // text itself.
            gCInfoLocString const Text(strValue);
            strResult += "\"";
            strResult += bCString(Text.GetPlainText());
            strResult += "\" ";
        }
        else
        {
            strResult += strValue;
            strResult += " ";
        }
    }
    return strResult;
}

void gCInfoCommand::FromString(bCString const & a_strText)
{
    std::vector<bCString> const                   arrWords      = SplitWords(a_strText);
    std::vector<bCPropertyTypeBase const *> const arrProperties = NamedProperties(*this);
    for (std::size_t i = 0; i < arrProperties.size(); ++i)
    {
        if (i >= arrWords.size())
            return;
        bCPropertyTypeBase const & Property = *arrProperties[i];
        bCString                   strWord  = arrWords[i];
        if (IsInfoText(Property))
        {
            strWord.Trim('"');
            // The word becomes the text under the string's key; a string
            // without a key gets a new one.
            bCString strKey;
            Property.GetValueAsText(this, strKey);
            gCInfoLocString Text(strKey);
            if (Text.InsertText(strWord) && Text.GetID() != strKey)
                Property.SetValueFromText(this, Text.GetID());
            continue;
        }
        Property.SetValueFromText(this, strWord);
    }
}

gCInfoCommand * gCInfoCommand::Clone() const
{
    bCObjectBase * pObject = GetObjectType()->CreateNewObject();
    if (!pObject)
        return nullptr;
    if (!pObject->IsKindOf(&gCInfoCommand::GetThisType()))
    {
        bCObjectBase::DiscardObject(pObject);
        return nullptr;
    }
    pObject->CopyFrom(*this, TSFalse);
    static_cast<gCInfoCommand *>(pObject)->ResetProxies();
    return static_cast<gCInfoCommand *>(pObject);
}

bCString gCInfoCommand::GetEntity1()
{
    TSI32 const iType = GetCommandType();
    if (IsOneOf(iType, {1, 3, 9, 10, 13, 14, 16, 21, 34, 35, 37, 38, 39, 40, 41, 43, 44, 45, 48, 49, 51, 52}))
        return PropertyText(*this, "Entity1");
    if (IsOneOf(iType, {22, 27, 28, 29, 30, 31, 32}))
        return PropertyText(*this, "Speaker");
    if (iType == gEInfoCommand_Trigger)
        return PropertyText(*this, "TargetEntity");
    return bCString();
}

bCString gCInfoCommand::GetEntity2()
{
    TSI32 const iType = GetCommandType();
    if (IsOneOf(iType, {1, 9, 10, 14, 16, 21, 38, 41, 45}))
        return PropertyText(*this, "Entity2");
    if (IsOneOf(iType, {22, 27, 28, 29, 30, 32}))
        return PropertyText(*this, "Listener");
    return bCString();
}

gCInfoLocString gCInfoCommand::GetText()
{
    TSI32 const iType = GetCommandType();
    if (!IsOneOf(iType, {gEInfoCommand_Description, gEInfoCommand_ShowSubtitle, gEInfoCommand_Say}))
        return gCInfoLocString();
    bCPropertyTypeBase const * pProperty = FindProperty(*this, "Text");
    if (!pProperty || !IsInfoText(*pProperty))
        return gCInfoLocString();
    return gCInfoLocString(PropertyText(*this, "Text"));
}

bool gCInfoCommand::StartScriptState(bCString a_strStateName)
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    if (!pSystem)
        return false;
    pSystem->OnInfoStarted(a_strStateName);
    return true;
}

void gCInfoCommand::Destroy() {}
