#ifndef TS_PSRECIPE_H_INCLUDED
#define TS_PSRECIPE_H_INCLUDED

// PSRecipe: the scripting library's wrapper of the recipe component of an
// item template (or of an item entity): the kind of station that crafts it
// (PropertyCraft, a gERecipeCategory value) and the item it makes.
// IsValid tells whether the item carries a recipe; without one the category
// reads -1 (no station) and the result is no template.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "game/inventory/ts_recipe_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSRecipe
{
public:
    explicit PSRecipe(Template const & a_Template);
    explicit PSRecipe(Entity const & a_Entity);
    PSRecipe(PSRecipe const &)             = delete;
    PSRecipe & operator=(PSRecipe const &) = delete;

public:
    bool                IsValid() const { return m_pComponent != nullptr; }
    gCRecipe_PS const * GetComponent() const { return m_pComponent; }

    // The station category, -1 without a recipe.
    int      GetCraft() const;
    Template GetResultItem() const;

    // Reads like the component's property: PSRecipe(x).PropertyCraft == 7.
    class SCRIPT_EXPORT CCraft
    {
    public:
        explicit CCraft(PSRecipe const & a_Recipe) : m_Recipe(a_Recipe) {}
        CCraft(CCraft const &)             = delete;
        CCraft & operator=(CCraft const &) = delete;
                 operator int() const { return m_Recipe.GetCraft(); }

    private:
        PSRecipe const & m_Recipe;
    };

private:
    gCRecipe_PS const * m_pComponent;

public:
    CCraft PropertyCraft{*this};
};

#endif
