#ifndef TS_ASEWRITER_H_INCLUDED
#define TS_ASEWRITER_H_INCLUDED

// Our own writer of scene exports in the ASE text form and its BSE variant,
// from a scene described in memory. Every reader test, fuzz seed, benchmark
// input and sample file is made with it. It writes what the reader looks
// for, in the order the reader looks for it; reals with six fraction digits.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace asewriter
{
    typedef std::array<float, 3> Vec3;
    typedef std::array<int, 3>   Tri;

    // The node matrix rows: X, Y and Z axis, then the translation.
    struct SNode
    {
        std::array<Vec3, 4> m_arrRows  = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, 0}};
        Vec3                m_vecPos   = {0, 0, 0}; // written as TM_POS
        Vec3                m_vecScale = {1, 1, 1}; // written as TM_SCALE
    };

    struct SMap
    {
        std::string       m_strKeyword = "*MAP_DIFFUSE"; // the block's keyword; sub-maps "*MAP_GENERIC"
        std::string       m_strName;
        std::string       m_strClass = "Bitmap";
        std::string       m_strBitmap; // only for "Bitmap"
        float             m_fUOffset = 0, m_fVOffset = 0, m_fUTiling = 1, m_fVTiling = 1;
        std::vector<SMap> m_arrSubMaps;
    };

    struct SMaterial
    {
        std::string            m_strName;
        Vec3                   m_vecAmbient  = {1, 1, 1};
        Vec3                   m_vecDiffuse  = {1, 1, 1};
        Vec3                   m_vecSpecular = {0, 0, 0};
        float                  m_fShine = 0, m_fShineStrength = 0;
        std::vector<SMap>      m_arrMaps;
        std::vector<SMaterial> m_arrSubMaterials;
        std::vector<int>       m_arrSubNumbers; // the numbers written; empty: 0, 1, 2, ...
    };

    struct STexChannel
    {
        int                               m_iChannel = 1; // 1: the base channel, written without its keyword
        std::vector<std::array<float, 3>> m_arrVertices;  // u, v, w
        std::vector<Tri>                  m_arrFaces;
    };

    struct SFrame
    {
        int               m_iTime = 0;
        std::vector<Vec3> m_arrVertices;
    };

    struct SMesh
    {
        std::string              m_strName;
        SNode                    m_Node;
        std::vector<Vec3>        m_arrVertices;
        std::vector<Tri>         m_arrFaces;
        std::vector<int>         m_arrMaterialIds; // per face
        int                      m_iMaterialRef = 0;
        std::vector<STexChannel> m_arrTexChannels;
        std::vector<Vec3>        m_arrColors; // r, g, b
        std::vector<Tri>         m_arrColorFaces;
        std::vector<float>       m_arrAlphas;
        std::vector<Tri>         m_arrAlphaFaces;
        std::vector<Vec3>        m_arrShadings;
        std::vector<Tri>         m_arrShadingFaces;
        std::vector<Vec3>        m_arrNormals; // three per face; empty: no normals list
        std::vector<SFrame>      m_arrFrames;  // animation, after the base pose
    };

    struct SHelper
    {
        std::string m_strName;
        SNode       m_Node;
    };

    struct SShape
    {
        std::string       m_strName;
        SNode             m_Node;
        std::vector<Vec3> m_arrPoints;
    };

    // The objects in file order; a group holds the objects that follow it
    // up to its end.
    struct SObject
    {
        enum EKind
        {
            EKind_Mesh,
            EKind_Helper,
            EKind_Shape,
            EKind_GroupStart,
            EKind_GroupEnd
        } m_enuKind = EKind_Mesh;
        SMesh       m_Mesh;
        SHelper     m_Helper;
        SShape      m_Shape;
        std::string m_strGroupName;
    };

    struct SScene
    {
        std::vector<SMaterial> m_arrMaterials;
        std::vector<SObject>   m_arrObjects;

        SMesh &   AddMesh(std::string const & a_strName);
        SHelper & AddHelper(std::string const & a_strName);
        SShape &  AddShape(std::string const & a_strName);
        void      BeginGroup(std::string const & a_strName);
        void      EndGroup();
    };

    // The text of the scene; with a_bBinary the BSE form, whose long lists
    // are binary blocks.
    std::string Write(SScene const & a_Scene, bool a_bBinary);

    // A box of 8 vertices and 12 triangles, side 2·a_fHalf around the
    // origin, with one texture channel (a corner per face vertex), normals,
    // and faces of sub-material 0 and 1 (the sides and the top and bottom).
    SMesh MakeBox(std::string const & a_strName, float a_fHalf);
    // A grid mesh of a_iColumns × a_iRows quads (2 triangles each), with a
    // texture channel and normals: the benchmarks' large meshes.
    SMesh MakeGrid(std::string const & a_strName, int a_iColumns, int a_iRows);

    // The sample files of the import tool.
    SScene MakeCrateScene();
    SScene MakePropsScene();
    // The texture baker's pair: a flat quad of 2 triangles (320 × 320 units)
    // with texture channels 1 and 7, and a dome of 2,048 triangles over the
    // same square with a vertex colour per vertex.
    SScene MakeBakeLowScene();
    SScene MakeBakeHighScene();
} // namespace asewriter

#endif
