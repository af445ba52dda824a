#ifndef TS_PSRECIPE_H_INCLUDED
#define TS_PSRECIPE_H_INCLUDED

// PSRecipe: the scripting library's wrapper of a recipe item's recipe
// component, made for an item template. IsValid tells whether the item
// is a recipe; GetCraft is its crafting station's kind (a gERecipeCategory
// value, -1 without the component).

#include "platform/script/ts_scripttemplate.h"
#include "script_export.h"

class gCRecipe_PS;

class SCRIPT_EXPORT PSRecipe
{
public:
    explicit PSRecipe(Template const & a_Item);
    PSRecipe(PSRecipe const &)             = delete;
    PSRecipe & operator=(PSRecipe const &) = delete;

    bool          IsValid() const { return m_pComponent != nullptr; }
    gCRecipe_PS * GetComponent() const { return m_pComponent; }
    int           GetCraft() const;

private:
    gCRecipe_PS * m_pComponent;
};

#endif
