#ifndef TS_GUITEXTURE2_H_INCLUDED
#define TS_GUITEXTURE2_H_INCLUDED

// eCGuiTexture2: the GUI bitmap whose pixels live in an image resource,
// found by its TextureName or made in memory with a size and a fill colour.
// A held resource carries exactly one lock taken by this texture, and each
// drop gives that lock back (also a resource SetImageData created). Only
// TextureName is stored; the resource is fetched by that name when needed.
// A copy copies the name and holds no resource until it loads one.

#include "engine/components/gui/resources/ts_guibitmap2.h"

class bCString;
class eCImageResource2;
enum eEResourceLoadMode : TSI32;

// A lock held on an image resource found by name, as textures and bitmap
// fonts keep their images: g_GuiLockImage gives back the lock the slot
// holds, then finds the image of the name, requests its data in the mode
// and locks it once into the slot; false, with the slot empty, for an
// empty name, a name without a file or data that failed.
// g_GuiUnlockImage gives the lock back and empties the slot.
ENGINE_EXPORT bool g_GuiLockImage(eCImageResource2 *& a_pSlot, bCString const & a_strName,
                                  eEResourceLoadMode a_enuMode);
ENGINE_EXPORT void g_GuiUnlockImage(eCImageResource2 *& a_pSlot);

class ENGINE_EXPORT eCGuiTexture2 : public eCGuiBitmap2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiTexture2, eCGuiBitmap2)

public:
    eCGuiTexture2();
    eCGuiTexture2(eCGuiTexture2 const & a_Source);
    eCGuiTexture2 & operator=(eCGuiTexture2 const & a_Source);
    ~eCGuiTexture2() override;

public:
    bCString const & GetTextureName() const { return m_strTextureName; }
    bCString &       AccessTextureName() { return m_strTextureName; }
    // With the change notifications: the texture is loaded again.
    void SetTextureName(bCString const & a_strName);

    // Drops the held resource, then holds the image resource of the name
    // with its data loaded and one lock; false (nothing held) without one.
    bool ReloadTexture() const;
    void DeleteTexture();
    // True when a resource is held, else ReloadTexture.
    bool EnsureTexture() const;
    // Detaches, takes the name (without notification), reloads; attaches
    // again on success. On failure it stays detached, with the new name.
    bool LoadBitmapA(char const * a_pcName);
    bool LoadBitmapW(TSWChar const * a_pName);
    // A new image of width × height (A8R8G8B8) filled with the colour in a
    // new image resource; the name stays.
    bool CreateBitmap(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Colour);
    // Every 32-bit word of pitch × height bytes of level 0, padding too.
    static bool ColorFill(eCGfxImageData * a_pData, TSU32 a_u32Colour);
    // New pixels for the held resource (one made when none is held).
    bool SetImageData(eCGfxImageData * a_pData);
    // The resource's image data after a direct (true) or queued request;
    // null while it is not loaded.
    eCGfxImageData * QueryImageData(bool a_bImmediate) const;
    // (0, 0, width, height).
    bool               GetTextureRect(tagRECT & a_Rect) const;
    eCImageResource2 * GetImageResource() const { return m_pResource; }

    bCString        GetBitmapNameA() override;
    bCUnicodeString GetBitmapNameW() override;
    // An angle of exactly 0 draws untransformed; any other rotates about z
    // and clears the transform again. True once the data was there.
    bool Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
              TSU32 a_u32Flags, TSF32 a_fAngle) override;
    bool GetBitmapRect(tagRECT & a_Out) const override { return GetTextureRect(a_Out); }

    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

protected:
    // Detaches, reloads, attaches again on success.
    virtual void OnTextureChanged();

private:
    void DropResource() const;

    bCString                   m_strTextureName;
    mutable eCImageResource2 * m_pResource = nullptr;
};

#endif
