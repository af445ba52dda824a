// The editor's views (native properties, never streamed) of image lists and
// image collections.
//
// An image list shows one entry per image ("%02i: ", numbered from 1, group
// "Images"): its text is the image's ImageName, and assigning a text renames
// the image (with notifications); removing the entry's image through it
// takes the image out of the list. Then "New:" with no text: a text given to
// it adds a plain image over the whole texture (an empty rectangle while the
// texture is not loaded) named by the text.
//
// A collection shows one entry per layer ("%02i: Layer", group "Layers"):
// its text is the layer's TextureName, and assigning a text loads that
// texture into the layer; removing an image of the layer through it takes
// the image out of the layer, removing the layer itself removes the layer.
// Then "New:": a text given to it adds a layer and loads that texture into
// it.

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "engine/components/gui/resources/ts_guiimagecollection2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"

namespace
{
    // One entry: an element (a_iElement ≥ 0) or the "New:" entry (-1).
    class CGuiImageViewEntry : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        CGuiImageViewEntry(eCGuiImageList2 * a_pList, eCGuiImageCollection2 * a_pCollection, TSI32 a_iElement)
            : m_pList(a_pList), m_pCollection(a_pCollection), m_iElement(a_iElement)
        {
        }

        bCString GetPropertyName() const override
        {
            if (m_iElement < 0)
                return bCString("New:");
            return bCString::GetFormattedString(m_pCollection ? "%02i: Layer" : "%02i: ", m_iElement + 1);
        }
        void GetPropertyCategory(bCString & a_strCategory) const override
        {
            a_strCategory = m_pCollection ? "Layers" : "Images";
        }
        void GetPropertyDescription(bCString & a_strText) const override
        {
            if (m_iElement >= 0)
                a_strText = "";
            else
                a_strText = m_pCollection ? "Insert a new image list" : "Insert a new image";
        }
        bCString GetValueTypeName() const override
        {
            if (m_iElement < 0)
                return bCString(m_pCollection ? "struct gSNewImageLayerProperty" : "struct gSNewImageProperty");
            return bTPropertyConverter::GetValueTypeName();
        }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }

        TSBool SetValueFromString(bCString const & a_strText) override
        {
            if (m_pCollection)
                return SetLayerText(a_strText);
            return SetImageText(a_strText);
        }
        bCString * AccessTypedValue() override
        {
            m_strText.Clear();
            if (m_pCollection)
            {
                if (eCGuiImageList2 * pLayer = m_pCollection->GetLayer(m_iElement))
                    m_strText = pLayer->GetTextureName();
            }
            else if (eCGuiImage2 * pImage = m_pList->GetImage(m_iElement))
                m_strText = pImage->GetImageName();
            return &m_strText;
        }
        void   SetTypedValue(bCString const & a_strText) override { SetValueFromString(a_strText); }
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            auto * pOther = dynamic_cast<CGuiImageViewEntry *>(&a_Other);
            return pOther && pOther->m_pList == m_pList && pOther->m_pCollection == m_pCollection &&
                   pOther->m_iElement == m_iElement;
        }
        bCObjectBase * GetValueObject() override
        {
            if (m_pCollection)
                return m_pCollection->GetLayer(m_iElement);
            return m_pList->GetImage(m_iElement);
        }
        TSI32                  GetChildCount() override { return GetObjectChildCount(GetValueObject()); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override { return GetObjectChild(GetValueObject(), a_iIndex); }
        TSBool                 AddElement(bCPropertyConverter *) override { return TSFalse; }
        // The element itself (or, for a layer, one of its images), named by
        // the other converter's value; without one, the element.
        TSBool RemoveElement(bCPropertyConverter * a_pOther) override
        {
            if (m_iElement < 0)
                return TSFalse;
            bCObjectBase * pTarget = a_pOther ? a_pOther->GetValueObject() : GetValueObject();
            if (!pTarget)
                return TSFalse;
            if (!m_pCollection)
            {
                TSI32 const iIndex = m_pList->FindImageIndex(static_cast<eCGuiImage2 const *>(
                    pTarget->IsKindOf(&eCGuiImage2::GetThisType()) ? pTarget : nullptr));
                return iIndex >= 0 && m_pList->RemoveImage(iIndex);
            }
            eCGuiImageList2 * pLayer = m_pCollection->GetLayer(m_iElement);
            if (!pLayer)
                return TSFalse;
            if (pTarget == pLayer)
                return m_pCollection->RemoveLayer(m_pCollection->FindLayerIndex(pLayer));
            if (!pTarget->IsKindOf(&eCGuiImage2::GetThisType()))
                return TSFalse;
            TSI32 const iIndex = pLayer->FindImageIndex(static_cast<eCGuiImage2 const *>(pTarget));
            return iIndex >= 0 && pLayer->RemoveImage(iIndex);
        }

    private:
        TSBool SetImageText(bCString const & a_strText)
        {
            if (m_iElement >= 0)
            {
                eCGuiImage2 * pImage = m_pList->GetImage(m_iElement);
                if (!pImage)
                    return TSFalse;
                pImage->SetImageName(a_strText);
                return TSTrue;
            }
            tagRECT rctWhole = {0, 0, 0, 0};
            if (!m_pList->GetTextureRect(rctWhole))
                rctWhole = tagRECT{0, 0, 0, 0};
            TSI32 const iIndex = m_pList->AddImage(rctWhole);
            m_pList->GetImage(iIndex)->SetImageName(a_strText);
            return TSTrue;
        }
        TSBool SetLayerText(bCString const & a_strText)
        {
            eCGuiImageList2 * pLayer = nullptr;
            if (m_iElement >= 0)
                pLayer = m_pCollection->GetLayer(m_iElement);
            else
                pLayer = m_pCollection->GetLayer(m_pCollection->AddLayer());
            if (!pLayer)
                return TSFalse;
            pLayer->LoadBitmapA(a_strText.GetText());
            return TSTrue;
        }

        eCGuiImageList2 *       m_pList;
        eCGuiImageCollection2 * m_pCollection;
        TSI32                   m_iElement;
        bCString                m_strText;
    };
} // namespace

TSI32 eCGuiImageList2::GetNativePropertyCount() const
{
    return m_arrImages.GetCount() + 1;
}

bCPropertyConverterPtr eCGuiImageList2::GetNativePropertyAt(TSI32 a_iIndex)
{
    TSI32 const iCount = m_arrImages.GetCount();
    if (a_iIndex < 0 || a_iIndex > iCount)
        return bCPropertyConverterPtr();
    return bCPropertyConverterPtr(new CGuiImageViewEntry(this, nullptr, a_iIndex < iCount ? a_iIndex : -1));
}

TSI32 eCGuiImageCollection2::GetNativePropertyCount() const
{
    return m_arrLayers.GetCount() + 1;
}

bCPropertyConverterPtr eCGuiImageCollection2::GetNativePropertyAt(TSI32 a_iIndex)
{
    TSI32 const iCount = m_arrLayers.GetCount();
    if (a_iIndex < 0 || a_iIndex > iCount)
        return bCPropertyConverterPtr();
    return bCPropertyConverterPtr(new CGuiImageViewEntry(nullptr, this, a_iIndex < iCount ? a_iIndex : -1));
}
