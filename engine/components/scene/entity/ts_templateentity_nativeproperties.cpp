// The native properties a template answers itself; every other index is the
// entity's.
//
//    1 Name                  "General"    GetName / SetName
//    9 AlphaValue            "Rendering"  GetRenderAlphaValue / SetRenderAlphaValue
//   14 ViewRange             "Culling"    GetViewRange / SetViewRange
//   18 ScaleGridSizePercent  "Scaling"    GetScaleGridPercentage / SetScaleGridPercentage
//   19 IsGameRelevant        "General"    GetIsGameRelevant / SetIsGameRelevant

#include "engine/components/scene/entity/ts_entitynativeproperties.h"
#include "engine/components/scene/entity/ts_templateentity.h"

namespace
{
    // Adapts the template's accessors to the getter and setter shapes that eTNativeProperty takes
    // as member pointers. The forwarding adds no checks or conversions, so a write through a
    // property has exactly the effect of calling the template's own setter.
    class eCTemplateEntityNPAccess
    {
    public:
        explicit eCTemplateEntityNPAccess(eCTemplateEntity * a_pTemplate) : m_pTemplate(a_pTemplate) {}

        bCString GetName() const { return m_pTemplate->GetName(); }
        void     SetName(bCString const & a_strName) { m_pTemplate->SetName(a_strName); }
        TSF32    GetAlpha() const { return m_pTemplate->GetRenderAlphaValue(); }
        void     SetAlpha(TSF32 const & a_fValue) { m_pTemplate->SetRenderAlphaValue(a_fValue); }
        TSF32    GetViewRange() const { return m_pTemplate->GetViewRange(); }
        void     SetViewRange(TSF32 const & a_fValue) { m_pTemplate->SetViewRange(a_fValue); }
        TSU8     GetScaleGrid() const { return m_pTemplate->GetScaleGridPercentage(); }
        void     SetScaleGrid(TSU8 const & a_u8Value) { m_pTemplate->SetScaleGridPercentage(a_u8Value); }
        bool     GetGameRelevant() const { return m_pTemplate->GetIsGameRelevant(); }
        void     SetGameRelevant(bool const & a_bValue) { m_pTemplate->SetIsGameRelevant(a_bValue); }

    private:
        // Borrowed, not owned: nothing here deletes the template or keeps it alive, so an access
        // object must not be used after its template is gone.
        eCTemplateEntity * m_pTemplate;
    };

    // Fixes all parameters but the value type, so the five properties differ just in T, texts and
    // accessor pair.
    template <typename T>
    using eTTemplateProperty =
        eTNativeProperty<T, bTPropertyTypeConverter<T>, eCTemplateEntityNPAccess, eCTemplateEntity>;

    // T cannot be deduced from the accessor pointers, because their types are nested names that
    // depend on T. Each call therefore names it, as in Make<TSU8>, and a mismatch with the
    // accessor's type fails to compile.
    template <typename T>
    bCPropertyConverterPtr Make(eCTemplateEntity * a_pTemplate, char const * a_pcName, char const * a_pcCategory,
                                char const * a_pcDescription, typename eTTemplateProperty<T>::bFGetter a_pfnGetter,
                                typename eTTemplateProperty<T>::bFSetter a_pfnSetter)
    {
        return bCPropertyConverterPtr(
            new eTTemplateProperty<T>(a_pTemplate, a_pcName, a_pcCategory, a_pcDescription, a_pfnGetter, a_pfnSetter));
    }
} // namespace

// Builds a new converter on each call and hands it over in the smart pointer, so two calls with
// index 9 give two objects that both act on this template.
bCPropertyConverterPtr eCTemplateEntity::GetNativePropertyAt(TSI32 a_iIndex)
{
    typedef eCTemplateEntityNPAccess A;
    switch (a_iIndex)
    {
    case 1:
        return Make<bCString>(this, "Name", "General", "Entity's name", &A::GetName, &A::SetName);
    case 9:
        return Make<TSF32>(this, "AlphaValue", "Rendering", "Entity's alpha value", &A::GetAlpha, &A::SetAlpha);
    case 14:
        return Make<TSF32>(this, "ViewRange", "Culling", "Entity's culling factor", &A::GetViewRange, &A::SetViewRange);
    case 18:
        return Make<TSU8>(this, "ScaleGridSizePercent", "Scaling", "Entity's scale grid size in percent",
                          &A::GetScaleGrid, &A::SetScaleGrid);
    case 19:
        return Make<bool>(this, "IsGameRelevant", "General", "Determines weather this template is game relevant or not",
                          &A::GetGameRelevant, &A::SetGameRelevant);
    // Indices not taken over above, such as 2 or 15, go to the base class with their number
    // unchanged. A new case here hides the entity's property of that index.
    default:
        return eCEntity::GetNativePropertyAt(a_iIndex);
    }
}
