// The shader machine's view of the stand-in's textures: the memory of every
// level of a texture, cube map or volume as the sampler reads it.

#include "ts_shadermachine.h"

#include "ts_d3d9device.h"

namespace d3d9
{
    // The output is reset before the null check, so after a false return it never shows levels
    // left from an earlier texture. No texels are copied: each level keeps a pointer into the
    // texture's own memory, so the result must not be used after the texture is gone.
    bool MakeShaderTexture(IDirect3DBaseTexture9 * a_pTexture, SShaderTexture & a_Texture)
    {
        a_Texture = SShaderTexture();
        if (!a_pTexture)
            return false;
        // Describes a 2D surface, for textures and cube faces alike. The slice pitch uses Rows(),
        // not Desc.Height; a pitch of 256 with 16 rows gives 4096 bytes. Depth keeps the level's
        // default.
        auto const Surface = [](CSurface & a_Surface)
        {
            SShaderTextureLevel     Level;
            D3DSURFACE_DESC const & Desc = a_Surface.Desc();
            Level.m_u32Width             = Desc.Width;
            Level.m_u32Height            = Desc.Height;
            Level.m_u32RowPitch          = a_Surface.Pitch();
            Level.m_u32SlicePitch        = a_Surface.Pitch() * a_Surface.Rows();
            Level.m_pBits                = a_Surface.Bits();
            return Level;
        };
        switch (a_pTexture->GetType())
        {
        case D3DRTYPE_TEXTURE:
        {
            // The static casts check nothing at run time; the type reported by GetType() is what
            // makes this downcast valid.
            CTexture & Texture    = *static_cast<CTexture *>(static_cast<IDirect3DTexture9 *>(a_pTexture));
            a_Texture.m_u32Levels = Texture.GetLevelCount();
            for (TSU32 l = 0; l < a_Texture.m_u32Levels; ++l)
                a_Texture.m_arrLevels.push_back(Surface(*Texture.Level(l)));
            a_Texture.m_u32Format = a_Texture.m_u32Levels ? static_cast<TSU32>(Texture.Level(0)->Desc().Format) : 0u;
            break;
        }
        case D3DRTYPE_CUBETEXTURE:
        {
            CCubeTexture & Texture = *static_cast<CCubeTexture *>(static_cast<IDirect3DCubeTexture9 *>(a_pTexture));
            a_Texture.m_u32Kind    = 1;
            a_Texture.m_u32Levels  = Texture.GetLevelCount();
            // Faces are the outer loop, so face f, level l lies at index f * levels + l. With 3
            // levels, face 2 level 1 is entry 7. m_u32Levels counts the levels of one face, not
            // all 18 entries.
            for (TSU32 f = 0; f < 6; ++f)
                for (TSU32 l = 0; l < a_Texture.m_u32Levels; ++l)
                    a_Texture.m_arrLevels.push_back(Surface(*Texture.Face(f, l)));
            a_Texture.m_u32Format = a_Texture.m_u32Levels ? static_cast<TSU32>(Texture.Face(0, 0)->Desc().Format) : 0u;
            break;
        }
        case D3DRTYPE_VOLUMETEXTURE:
        {
            CVolumeTexture & Texture =
                *static_cast<CVolumeTexture *>(static_cast<IDirect3DVolumeTexture9 *>(a_pTexture));
            a_Texture.m_u32Kind   = 2;
            a_Texture.m_u32Levels = Texture.GetLevelCount();
            for (TSU32 l = 0; l < a_Texture.m_u32Levels; ++l)
            {
                // A volume level is not a CSurface, so the lambda above cannot serve it; it brings
                // its own pitches and a depth.
                CVolumeTexture::SLevel & Volume = Texture.Level(l);
                SShaderTextureLevel      Level;
                Level.m_u32Width      = Volume.m_Desc.Width;
                Level.m_u32Height     = Volume.m_Desc.Height;
                Level.m_u32Depth      = Volume.m_Desc.Depth;
                Level.m_u32RowPitch   = Volume.m_u32RowPitch;
                Level.m_u32SlicePitch = Volume.m_u32SlicePitch;
                Level.m_pBits         = Volume.m_arrBits.data();
                a_Texture.m_arrLevels.push_back(Level);
            }
            a_Texture.m_u32Format = a_Texture.m_u32Levels ? static_cast<TSU32>(Texture.Level(0).m_Desc.Format) : 0u;
            break;
        }
        default:
            return false;
        }
        return a_Texture.m_u32Levels > 0;
    }
} // namespace d3d9
