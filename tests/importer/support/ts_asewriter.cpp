/*
 * Turns a scene held in memory into a brace-nested scene export, with its number arrays either as
 * text lines or as raw binary blocks, and builds small ready-made scenes to export. A caller takes
 * a scene from one of the Make functions or fills an SScene through its Add and group methods,
 * then hands it to Write. Write emits the materials first and then the objects in the order they
 * were added, passing one CText through the helper writers. That CText is their only shared state:
 * the output so far, the nesting depth and the binary switch. Opens and closes have to balance,
 * and a group is the one block whose two ends come from separate objects in the list.
 */
#include "ts_asewriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace asewriter
{
    namespace
    {
        // Collects the output and keeps the nesting. The writers below go through Line, Open,
        // Close and Block, so indentation follows from the calls and no writer counts tabs itself.
        class CText
        {
        public:
            explicit CText(bool a_bBinary) : m_bBinary(a_bBinary) {}

            std::string m_strText;
            bool        m_bBinary;
            // Number of blocks now open, which is also the number of tabs before a line. It must
            // not fall below zero.
            int         m_iDepth = 0;

            void Line(std::string const & a_strLine)
            {
                // The cast makes a negative depth a huge count, and append would then throw, so an
                // extra Close fails here instead of giving a badly nested file.
                m_strText.append(static_cast<size_t>(m_iDepth), '\t');
                m_strText += a_strLine;
                m_strText += '\n';
            }
            void Open(std::string const & a_strLine)
            {
                // The header is written at the old depth and the depth rises afterwards, so that
                // only the contents are indented.
                Line(a_strLine + " {");
                ++m_iDepth;
            }
            void Close()
            {
                // The depth falls first, so the brace lines up with the header that opened the
                // block.
                --m_iDepth;
                Line("}");
            }
            static std::string Real(float a_f)
            {
                // The largest float has 39 digits before the point; with a sign, the point, six
                // decimals and the terminator that makes 48 characters, so 64 hold any finite
                // value. Six decimals also mean that 0.0000001 is written as 0.000000. The decimal
                // sign follows the C locale, which has to be one that uses a point.
                char acText[64];
                std::snprintf(acText, sizeof(acText), "%.6f", static_cast<double>(a_f));
                return acText;
            }
            static std::string Reals(Vec3 const & a_vec)
            {
                return Real(a_vec[0]) + "\t" + Real(a_vec[1]) + "\t" + Real(a_vec[2]);
            }
            // Nothing is escaped, so a name or path that holds a double quote would end the quoted
            // text early.
            static std::string Quote(std::string const & a_str) { return "\"" + a_str + "\""; }
            // A binary block: the marker, then the bytes, then a line end.
            template <typename T> void Block(std::vector<T> const & a_arrValues)
            {
                m_strText.append(static_cast<size_t>(m_iDepth), '\t');
                m_strText += "*BSE_BINARYSTART->";
                // The values go out in memory layout and host byte order, with no length of their
                // own: a reader has to know the size from counts elsewhere. The bytes may include
                // zeros and line ends, so the result must be handled by its size and not as a C
                // string. An empty array leaves just the marker and the line end.
                m_strText.append(reinterpret_cast<char const *>(a_arrValues.data()), a_arrValues.size() * sizeof(T));
                m_strText += '\n';
            }
        };

        // Lays the vectors end to end, x, y, z for each, which is the element order Block needs.
        // Two vectors become six floats.
        std::vector<float> Flatten(std::vector<Vec3> const & a_arrValues)
        {
            std::vector<float> arrOut;
            for (Vec3 const & vec : a_arrValues)
                arrOut.insert(arrOut.end(), vec.begin(), vec.end());
            return arrOut;
        }

        // The same for index triples, but kept as ints: the element type decides what bytes Block
        // writes, so the indices must not pass through floats.
        std::vector<int> Flatten(std::vector<Tri> const & a_arrValues)
        {
            std::vector<int> arrOut;
            for (Tri const & tri : a_arrValues)
                arrOut.insert(arrOut.end(), tri.begin(), tri.end());
            return arrOut;
        }

        // Writes the name and transform shared by meshes, helpers and shapes, inside an object
        // block the caller has opened. The name appears twice, once for the object and once within
        // the transform. Row 3 and the position come from separate fields and nothing here keeps
        // them equal, so a scene can set one without the other.
        void WriteNode(CText & a_Text, std::string const & a_strName, SNode const & a_Node)
        {
            a_Text.Line("*NODE_NAME " + CText::Quote(a_strName));
            a_Text.Open("*NODE_TM");
            a_Text.Line("*NODE_NAME " + CText::Quote(a_strName));
            for (int r = 0; r < 4; ++r)
                a_Text.Line("*TM_ROW" + std::to_string(r) + " " +
                            CText::Reals(a_Node.m_arrRows[static_cast<size_t>(r)]));
            a_Text.Line("*TM_POS " + CText::Reals(a_Node.m_vecPos));
            a_Text.Line("*TM_SCALE " + CText::Reals(a_Node.m_vecScale));
            a_Text.Close();
        }

        // Writes one map and, by recursion, the maps nested in it. The keyword is written as it
        // stands and so must already carry its asterisk.
        void WriteMap(CText & a_Text, SMap const & a_Map)
        {
            a_Text.Open(a_Map.m_strKeyword);
            a_Text.Line("*MAP_NAME " + CText::Quote(a_Map.m_strName));
            a_Text.Line("*MAP_CLASS " + CText::Quote(a_Map.m_strClass));
            // A map of another class has no image of its own here, so the bitmap path and the
            // offset and tiling lines are left out and only its nested maps follow.
            if (a_Map.m_strClass == "Bitmap")
            {
                a_Text.Line("*BITMAP " + CText::Quote(a_Map.m_strBitmap));
                a_Text.Line("*UVW_U_OFFSET " + CText::Real(a_Map.m_fUOffset));
                a_Text.Line("*UVW_V_OFFSET " + CText::Real(a_Map.m_fVOffset));
                a_Text.Line("*UVW_U_TILING " + CText::Real(a_Map.m_fUTiling));
                a_Text.Line("*UVW_V_TILING " + CText::Real(a_Map.m_fVTiling));
            }
            for (SMap const & Sub : a_Map.m_arrSubMaps)
                WriteMap(a_Text, Sub);
            a_Text.Close();
        }

        // Writes a material's contents without the surrounding block. The caller opens that,
        // because the header differs: *MATERIAL at the top level, *SUBMATERIAL below it. This lets
        // the function call itself for the submaterials at any depth.
        void WriteMaterialBody(CText & a_Text, SMaterial const & a_Material)
        {
            a_Text.Line("*MATERIAL_NAME " + CText::Quote(a_Material.m_strName));
            a_Text.Line("*MATERIAL_CLASS \"Standard\"");
            a_Text.Line("*MATERIAL_AMBIENT " + CText::Reals(a_Material.m_vecAmbient));
            a_Text.Line("*MATERIAL_DIFFUSE " + CText::Reals(a_Material.m_vecDiffuse));
            a_Text.Line("*MATERIAL_SPECULAR " + CText::Reals(a_Material.m_vecSpecular));
            a_Text.Line("*MATERIAL_SHINE " + CText::Real(a_Material.m_fShine));
            a_Text.Line("*MATERIAL_SHINESTRENGTH " + CText::Real(a_Material.m_fShineStrength));
            for (SMap const & Map : a_Material.m_arrMaps)
                WriteMap(a_Text, Map);
            // A plain material gets no *NUMSUBMTLS line at all, rather than one with a count of
            // zero.
            if (a_Material.m_arrSubMaterials.empty())
                return;
            a_Text.Line("*NUMSUBMTLS " + std::to_string(a_Material.m_arrSubMaterials.size()));
            for (size_t i = 0; i < a_Material.m_arrSubMaterials.size(); ++i)
            {
                // Explicit numbers allow gaps or an unusual order; past the end of that list the
                // position is used. With two submaterials and the numbers {3}, the headers read 3
                // and then 1.
                int const iNumber =
                    i < a_Material.m_arrSubNumbers.size() ? a_Material.m_arrSubNumbers[i] : static_cast<int>(i);
                a_Text.Open("*SUBMATERIAL " + std::to_string(iNumber));
                WriteMaterialBody(a_Text, a_Material.m_arrSubMaterials[i]);
                a_Text.Close();
            }
        }

        // Serves both the mesh itself and its animation frames. The caller writes the vertex count
        // before it, which is what gives the size of the binary block.
        void WriteVertexList(CText & a_Text, std::vector<Vec3> const & a_arrVertices)
        {
            a_Text.Open("*MESH_VERTEX_LIST");
            if (a_Text.m_bBinary)
                a_Text.Block(Flatten(a_arrVertices));
            else
                for (size_t i = 0; i < a_arrVertices.size(); ++i)
                    a_Text.Line("*MESH_VERTEX " + std::to_string(i) + "\t" + CText::Reals(a_arrVertices[i]));
            a_Text.Close();
        }

        // Writes index triples for texture, alpha, shading and colour faces. The line keyword
        // matters only in text form, where the first triple 0, 1, 2 becomes the keyword, the
        // number 0 and the three indices; the binary form holds the bare indices.
        void WriteIndexList(CText & a_Text, char const * a_pcList, char const * a_pcLine,
                            std::vector<Tri> const & a_arrFaces)
        {
            a_Text.Open(a_pcList);
            if (a_Text.m_bBinary)
                a_Text.Block(Flatten(a_arrFaces));
            else
                for (size_t i = 0; i < a_arrFaces.size(); ++i)
                    a_Text.Line(std::string(a_pcLine) + " " + std::to_string(i) + "\t" +
                                std::to_string(a_arrFaces[i][0]) + "\t" + std::to_string(a_arrFaces[i][1]) + "\t" +
                                std::to_string(a_arrFaces[i][2]));
            a_Text.Close();
        }

        // Writes a whole mesh object. The optional parts appear only when their arrays hold
        // something, while the colour count is written even when it is zero.
        void WriteMesh(CText & a_Text, SMesh const & a_Mesh)
        {
            a_Text.Open("*GEOMOBJECT");
            WriteNode(a_Text, a_Mesh.m_strName, a_Mesh.m_Node);
            a_Text.Open("*MESH");
            a_Text.Line("*TIMEVALUE 0");
            a_Text.Line("*MESH_NUMVERTEX " + std::to_string(a_Mesh.m_arrVertices.size()));
            a_Text.Line("*MESH_NUMFACES " + std::to_string(a_Mesh.m_arrFaces.size()));
            WriteVertexList(a_Text, a_Mesh.m_arrVertices);
            a_Text.Open("*MESH_FACE_LIST");
            if (a_Text.m_bBinary)
            {
                // A binary face record is four ints, the three corners and then the material
                // number, unlike the three ints of the other index lists. The first face of
                // MakeBox gives 0, 2, 3, 1. The edge flags and smoothing group of the text form
                // have no place in it.
                std::vector<int> arrRecords;
                for (size_t i = 0; i < a_Mesh.m_arrFaces.size(); ++i)
                {
                    arrRecords.insert(arrRecords.end(), a_Mesh.m_arrFaces[i].begin(), a_Mesh.m_arrFaces[i].end());
                    // A face beyond the end of the material list gets number 0, so a mesh may
                    // leave that list short or empty. The text branch applies the same rule.
                    arrRecords.push_back(i < a_Mesh.m_arrMaterialIds.size() ? a_Mesh.m_arrMaterialIds[i] : 0);
                }
                a_Text.Block(arrRecords);
            }
            else
                for (size_t i = 0; i < a_Mesh.m_arrFaces.size(); ++i)
                {
                    Tri const & Face = a_Mesh.m_arrFaces[i];
                    a_Text.Line("*MESH_FACE " + std::to_string(i) + ":    A: " + std::to_string(Face[0]) +
                                " B: " + std::to_string(Face[1]) + " C: " + std::to_string(Face[2]) +
                                " AB: 1 BC: 1 CA: 0\t *MESH_SMOOTHING 1 \t*MESH_MTLID " +
                                std::to_string(i < a_Mesh.m_arrMaterialIds.size() ? a_Mesh.m_arrMaterialIds[i] : 0));
                }
            a_Text.Close();
            for (STexChannel const & Channel : a_Mesh.m_arrTexChannels)
            {
                // Channel 1 is written straight into the mesh block; any other number gets a block
                // of its own that names it. The same flag decides the Close below, so the two stay
                // paired.
                bool const bKeyword = Channel.m_iChannel != 1;
                if (bKeyword)
                    a_Text.Open("*MESH_MAPPINGCHANNEL " + std::to_string(Channel.m_iChannel));
                a_Text.Line("*MESH_NUMTVERTEX " + std::to_string(Channel.m_arrVertices.size()));
                a_Text.Open("*MESH_TVERTLIST");
                if (a_Text.m_bBinary)
                {
                    // Binary texture vertices hold two floats, so the third coordinate is dropped
                    // here though the text form writes it. Flatten would give three and shift
                    // every vertex after the first.
                    std::vector<float> arrUV;
                    for (auto const & UVW : Channel.m_arrVertices)
                    {
                        arrUV.push_back(UVW[0]);
                        arrUV.push_back(UVW[1]);
                    }
                    a_Text.Block(arrUV);
                }
                else
                    for (size_t i = 0; i < Channel.m_arrVertices.size(); ++i)
                        a_Text.Line("*MESH_TVERT " + std::to_string(i) + "\t" + CText::Reals(Channel.m_arrVertices[i]));
                a_Text.Close();
                a_Text.Line("*MESH_NUMTVFACES " + std::to_string(Channel.m_arrFaces.size()));
                WriteIndexList(a_Text, "*MESH_TFACELIST", "*MESH_TFACE", Channel.m_arrFaces);
                if (bKeyword)
                    a_Text.Close();
            }
            if (!a_Mesh.m_arrAlphas.empty())
            {
                a_Text.Open("*MESH_VERTEXALPHA");
                a_Text.Line("*MESH_NUMAVERTEX " + std::to_string(a_Mesh.m_arrAlphas.size()));
                a_Text.Open("*MESH_AVERTLIST");
                if (a_Text.m_bBinary)
                    a_Text.Block(a_Mesh.m_arrAlphas);
                else
                    for (size_t i = 0; i < a_Mesh.m_arrAlphas.size(); ++i)
                        a_Text.Line("*MESH_AVERT " + std::to_string(i) + "\t" + CText::Real(a_Mesh.m_arrAlphas[i]));
                a_Text.Close();
                // No face count is written for the alpha faces, nor for the shading faces below,
                // so their number has to follow from something else the reader knows.
                WriteIndexList(a_Text, "*MESH_AFACELIST", "*MESH_AFACE", a_Mesh.m_arrAlphaFaces);
                a_Text.Close();
            }
            if (!a_Mesh.m_arrShadings.empty())
            {
                a_Text.Open("*MESH_VERTEXSHADING");
                a_Text.Line("*MESH_NUMSVERTEX " + std::to_string(a_Mesh.m_arrShadings.size()));
                a_Text.Open("*MESH_SVERTLIST");
                if (a_Text.m_bBinary)
                    a_Text.Block(Flatten(a_Mesh.m_arrShadings));
                else
                    for (size_t i = 0; i < a_Mesh.m_arrShadings.size(); ++i)
                        a_Text.Line("*MESH_SVERT " + std::to_string(i) + "\t" + CText::Reals(a_Mesh.m_arrShadings[i]));
                a_Text.Close();
                WriteIndexList(a_Text, "*MESH_SFACELIST", "*MESH_SFACE", a_Mesh.m_arrShadingFaces);
                a_Text.Close();
            }
            a_Text.Line("*MESH_NUMCVERTEX " + std::to_string(a_Mesh.m_arrColors.size()));
            if (!a_Mesh.m_arrColors.empty())
            {
                a_Text.Open("*MESH_CVERTLIST");
                if (a_Text.m_bBinary)
                    a_Text.Block(Flatten(a_Mesh.m_arrColors));
                else
                    for (size_t i = 0; i < a_Mesh.m_arrColors.size(); ++i)
                        a_Text.Line("*MESH_VERTCOL " + std::to_string(i) + "\t" + CText::Reals(a_Mesh.m_arrColors[i]));
                a_Text.Close();
                // The colour face count comes after the colour vertices and before the list it
                // sizes.
                a_Text.Line("*MESH_NUMCVFACES " + std::to_string(a_Mesh.m_arrColorFaces.size()));
                WriteIndexList(a_Text, "*MESH_CFACELIST", "*MESH_CFACE", a_Mesh.m_arrColorFaces);
            }
            if (!a_Mesh.m_arrNormals.empty())
            {
                a_Text.Open("*MESH_NORMALS");
                // The binary form writes the normals array just as it is, whatever its length,
                // whereas the text form walks the faces and fills gaps. A mesh meant for both
                // forms should therefore hold exactly three normals per face.
                if (a_Text.m_bBinary)
                    a_Text.Block(Flatten(a_Mesh.m_arrNormals));
                else
                    for (size_t f = 0; f < a_Mesh.m_arrFaces.size(); ++f)
                    {
                        // The face normal is a fixed upward vector and is not computed from the
                        // face; only the three corner normals below carry the mesh's data.
                        a_Text.Line("*MESH_FACENORMAL " + std::to_string(f) + "\t0.000000\t0.000000\t1.000000");
                        for (size_t k = 0; k < 3; ++k)
                        {
                            // Normals are stored per face corner and not per vertex: corner 1 of
                            // face 2 is entry 7. This lets a vertex shared by several faces have a
                            // different normal in each. A missing entry becomes straight up.
                            size_t const uCorner = 3 * f + k;
                            Vec3 const   vec =
                                uCorner < a_Mesh.m_arrNormals.size() ? a_Mesh.m_arrNormals[uCorner] : Vec3{0, 0, 1};
                            a_Text.Line("\t*MESH_VERTEXNORMAL " + std::to_string(a_Mesh.m_arrFaces[f][k]) + "\t" +
                                        CText::Reals(vec));
                        }
                    }
                a_Text.Close();
            }
            if (!a_Mesh.m_arrFrames.empty())
            {
                a_Text.Open("*MESH_ANIMATION");
                for (SFrame const & Frame : a_Mesh.m_arrFrames)
                {
                    // Each frame is a nested mesh block with only a time, a count and positions;
                    // faces and texture data are given once, by the mesh around it.
                    a_Text.Open("*MESH");
                    a_Text.Line("*TIMEVALUE " + std::to_string(Frame.m_iTime));
                    a_Text.Line("*MESH_NUMVERTEX " + std::to_string(Frame.m_arrVertices.size()));
                    WriteVertexList(a_Text, Frame.m_arrVertices);
                    a_Text.Close();
                }
                a_Text.Close();
            }
            // Closes the mesh block but not the object: the motion blur and material reference
            // lines belong to the object around it.
            a_Text.Close();
            a_Text.Line("*PROP_MOTIONBLUR 0");
            a_Text.Line("*MATERIAL_REF " + std::to_string(a_Mesh.m_iMaterialRef));
            a_Text.Close();
        }
    } // namespace

    // Appends a mesh object and returns a reference into the scene's own list, to be filled in
    // place. Assigning a complete mesh to it also overwrites the name set here, which is why the
    // scenes below pass the name again to MakeBox or MakeGrid.
    SMesh & SScene::AddMesh(std::string const & a_strName)
    {
        SObject & Object        = m_arrObjects.emplace_back();
        Object.m_enuKind        = SObject::EKind_Mesh;
        Object.m_Mesh.m_strName = a_strName;
        return Object.m_Mesh;
    }

    SHelper & SScene::AddHelper(std::string const & a_strName)
    {
        SObject & Object          = m_arrObjects.emplace_back();
        Object.m_enuKind          = SObject::EKind_Helper;
        Object.m_Helper.m_strName = a_strName;
        return Object.m_Helper;
    }

    SShape & SScene::AddShape(std::string const & a_strName)
    {
        SObject & Object         = m_arrObjects.emplace_back();
        Object.m_enuKind         = SObject::EKind_Shape;
        Object.m_Shape.m_strName = a_strName;
        return Object.m_Shape;
    }

    // Objects added from here up to the matching EndGroup land inside the group, purely by their
    // place in the list.
    void SScene::BeginGroup(std::string const & a_strName)
    {
        SObject & Object      = m_arrObjects.emplace_back();
        Object.m_enuKind      = SObject::EKind_GroupStart;
        Object.m_strGroupName = a_strName;
    }

    // Needs an open group. Without one, Write would close a block that was never opened and the
    // depth would go negative.
    void SScene::EndGroup()
    {
        m_arrObjects.emplace_back().m_enuKind = SObject::EKind_GroupEnd;
    }

    // Returns the complete export. The flag changes the first line and the form of the arrays; the
    // keywords and nesting around them stay the same.
    std::string Write(SScene const & a_Scene, bool a_bBinary)
    {
        CText Text(a_bBinary);
        Text.Line(a_bBinary ? "*3DSMAX_BSE\t200" : "*3DSMAX_ASCIIEXPORT\t200");
        Text.Line("*COMMENT \"written by the test-data writer\"");
        Text.Open("*SCENE");
        Text.Line("*SCENE_FILENAME \"scene.max\"");
        Text.Close();
        Text.Open("*MATERIAL_LIST");
        Text.Line("*MATERIAL_COUNT " + std::to_string(a_Scene.m_arrMaterials.size()));
        for (size_t i = 0; i < a_Scene.m_arrMaterials.size(); ++i)
        {
            Text.Open("*MATERIAL " + std::to_string(i));
            WriteMaterialBody(Text, a_Scene.m_arrMaterials[i]);
            Text.Close();
        }
        Text.Close();
        // List order is output order, and groups depend on it.
        for (SObject const & Object : a_Scene.m_arrObjects)
            switch (Object.m_enuKind)
            {
            case SObject::EKind_Mesh:
                WriteMesh(Text, Object.m_Mesh);
                break;
            case SObject::EKind_Helper:
                Text.Open("*HELPEROBJECT");
                WriteNode(Text, Object.m_Helper.m_strName, Object.m_Helper.m_Node);
                Text.Line("*HELPER_CLASS \"Dummy\"");
                Text.Close();
                break;
            case SObject::EKind_Shape:
            {
                SShape const & Shape = Object.m_Shape;
                Text.Open("*SHAPEOBJECT");
                WriteNode(Text, Shape.m_strName, Shape.m_Node);
                Text.Line("*SHAPE_LINECOUNT 1");
                Text.Open("*SHAPE_LINE 0");
                Text.Line("*SHAPE_VERTEXCOUNT " + std::to_string(Shape.m_arrPoints.size()));
                // Points alternate between knots and interpolated points, starting with a knot: 0
                // and 2 are knots, 1 and 3 are interpolated.
                for (size_t i = 0; i < Shape.m_arrPoints.size(); ++i)
                    Text.Line(std::string(i % 2 ? "*SHAPE_VERTEX_INTERP " : "*SHAPE_VERTEX_KNOT ") + std::to_string(i) +
                              "\t" + CText::Reals(Shape.m_arrPoints[i]));
                Text.Close();
                Text.Close();
                break;
            }
            case SObject::EKind_GroupStart:
                // The block stays open when this case ends, so the following objects are written
                // one level deeper until the group end closes it.
                Text.Open("*GROUP " + CText::Quote(Object.m_strGroupName));
                break;
            case SObject::EKind_GroupEnd:
                Text.Close();
                break;
            }
        return Text.m_strText;
    }

    // Builds a cube around the origin with sides of twice a_fHalf. Bits 0, 1 and 2 of a vertex
    // number pick the positive side in x, y and z, so vertex 5 is (h, -h, h). Eight positions
    // serve all sides, and the separate corner normals keep the edges hard.
    SMesh MakeBox(std::string const & a_strName, float a_fHalf)
    {
        SMesh Mesh;
        Mesh.m_strName     = a_strName;
        float const h      = a_fHalf;
        Mesh.m_arrVertices = {{-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {h, h, -h},
                              {-h, -h, h},  {h, -h, h},  {-h, h, h},  {h, h, h}};
        // Bottom, top, then the four sides, two triangles each.
        Mesh.m_arrFaces       = {{0, 2, 3}, {3, 1, 0}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
                                 {1, 3, 7}, {7, 5, 1}, {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}};
        // Bottom and top take material 1, the four sides material 0. MakeCrateScene lists its
        // submaterials in that order; scenes with a plain material reset the numbers to 0.
        Mesh.m_arrMaterialIds = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        std::array<Vec3, 6> const                 arrFaceNormals = {Vec3{0, 0, -1}, Vec3{0, 0, 1}, Vec3{0, -1, 0},
                                                                    Vec3{1, 0, 0},  Vec3{0, 1, 0}, Vec3{-1, 0, 0}};
        STexChannel                               Channel;
        std::array<std::array<float, 3>, 4> const arrCorners = {
            std::array<float, 3>{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        Channel.m_arrVertices.assign(arrCorners.begin(), arrCorners.end());
        for (size_t f = 0; f < Mesh.m_arrFaces.size(); ++f)
        {
            // Both triangles of a side use the same four texture corners. The second starts at the
            // corner opposite the first one's start, just as the face list does: {0, 2, 3} and {3,
            // 1, 0} share vertices 0 and 3, which are texture corners 0 and 2.
            Channel.m_arrFaces.push_back(f % 2 ? Tri{2, 3, 0} : Tri{0, 1, 2});
            for (int k = 0; k < 3; ++k)
                Mesh.m_arrNormals.push_back(arrFaceNormals[f / 2]);
        }
        Mesh.m_arrTexChannels.push_back(Channel);
        return Mesh;
    }

    // Builds a sheet of quads ten units wide, with one more vertex than quads each way. Both
    // counts must be at least 1, since the texture coordinates are divided by them. The heights
    // run from 0 to 10 in a fixed pattern, (2 * 7 + 1 * 3) % 11 = 6 at column 2 of row 1, so each
    // run gives the same mesh.
    SMesh MakeGrid(std::string const & a_strName, int a_iColumns, int a_iRows)
    {
        SMesh Mesh;
        Mesh.m_strName = a_strName;
        STexChannel Channel;
        for (int r = 0; r <= a_iRows; ++r)
            for (int c = 0; c <= a_iColumns; ++c)
            {
                Mesh.m_arrVertices.push_back({static_cast<float>(c) * 10.0f, static_cast<float>(r) * 10.0f,
                                              static_cast<float>((c * 7 + r * 3) % 11)});
                Channel.m_arrVertices.push_back({static_cast<float>(c) / static_cast<float>(a_iColumns),
                                                 static_cast<float>(r) / static_cast<float>(a_iRows), 0.0f});
            }
        int const iStride = a_iColumns + 1;
        for (int r = 0; r < a_iRows; ++r)
            for (int c = 0; c < a_iColumns; ++c)
            {
                // The quad's corners: a, its right neighbour b, d one row on and e opposite a. In
                // a 1 by 1 grid they are 0, 1, 2 and 3, giving the triangles {0, 1, 3} and {3, 2,
                // 0}.
                int const a = r * iStride + c, b = a + 1, d = a + iStride, e = d + 1;
                for (Tri const & Face : {Tri{a, b, e}, Tri{e, d, a}})
                {
                    Mesh.m_arrFaces.push_back(Face);
                    // The same triple fits both lists because each position and its texture vertex
                    // were pushed together.
                    Channel.m_arrFaces.push_back(Face);
                    Mesh.m_arrMaterialIds.push_back(0);
                    for (int k = 0; k < 3; ++k)
                        Mesh.m_arrNormals.push_back({0.0f, 0.0f, 1.0f});
                }
            }
        Mesh.m_arrTexChannels.push_back(std::move(Channel));
        return Mesh;
    }

    SScene MakeBakeLowScene()
    {
        SScene    Scene;
        SMaterial Low;
        Low.m_strName    = "Bake_Low";
        Low.m_vecDiffuse = {0.5f, 0.5f, 0.5f};
        Scene.m_arrMaterials.push_back(Low);
        SMesh & Quad = Scene.AddMesh("Bake_Low");
        Quad         = MakeGrid("Bake_Low", 1, 1);
        // Scales the 10 unit quad to 320 and flattens it, which gives it the same footprint as the
        // 32 quads of 10 units in the high scene. The two sizes have to change together.
        for (Vec3 & vec : Quad.m_arrVertices)
            vec = {vec[0] * 32.0f, vec[1] * 32.0f, 0.0f};
        // The baker packs channel 7's charts into channel 1.
        STexChannel Charts = Quad.m_arrTexChannels[0];
        // Charts is a copy, so renumbering it leaves the first channel alone; both hold the same
        // coordinates.
        Charts.m_iChannel  = 7;
        Quad.m_arrTexChannels.push_back(Charts);
        return Scene;
    }

    SScene MakeBakeHighScene()
    {
        SScene    Scene;
        SMaterial High;
        High.m_strName    = "Bake_High";
        High.m_vecDiffuse = {1.0f, 1.0f, 1.0f};
        Scene.m_arrMaterials.push_back(High);
        SMesh &   Dome  = Scene.AddMesh("Bake_High");
        int const iSide = 32; // 32 × 32 quads: 2,048 triangles
        Dome            = MakeGrid("Bake_High", iSide, iSide);
        for (Vec3 & vec : Dome.m_arrVertices)
        {
            // Maps 0 to 320 onto -1 to 1 about the centre. At x 240, y 160 this gives u 0.5, v 0
            // and r 0.25, hence height 30 and colour (0.75, 0.5, 0.75). From r 1 outwards the
            // sheet is flat.
            float const u = vec[0] / 160.0f - 1.0f, v = vec[1] / 160.0f - 1.0f;
            float const r = u * u + v * v;
            vec[2]        = r < 1.0f ? 40.0f * (1.0f - r) : 0.0f;
            Dome.m_arrColors.push_back({0.5f + 0.5f * u, 0.5f + 0.5f * v, r < 1.0f ? 1.0f - r : 0.0f});
        }
        // One colour was pushed per vertex, so the colour faces can reuse the mesh's indices.
        Dome.m_arrColorFaces = Dome.m_arrFaces;
        // The dome's own normals, three per face: the gradient of its height.
        Dome.m_arrNormals.clear();
        // Entries follow the faces corner by corner, the order WriteMesh reads. The grid's flat
        // normals had to be cleared first, or they would fill the places of these.
        for (Tri const & Face : Dome.m_arrFaces)
            for (int k = 0; k < 3; ++k)
            {
                Vec3 const & vec = Dome.m_arrVertices[static_cast<size_t>(Face[k])];
                float const  u = vec[0] / 160.0f - 1.0f, v = vec[1] / 160.0f - 1.0f;
                bool const   bInside = u * u + v * v < 1.0f;
                // The height 40 * (1 - r) falls by 0.5 * u per unit of x, as 40 * 2 / 160 is 0.5,
                // so the unscaled normal is (0.5u, 0.5v, 1). For u 0.5 and v 0 it comes to about
                // (0.243, 0, 0.970) after division by its length.
                float const  nx = bInside ? 0.5f * u : 0.0f, ny = bInside ? 0.5f * v : 0.0f;
                float const  fLength = std::sqrt(nx * nx + ny * ny + 1.0f);
                Dome.m_arrNormals.push_back({nx / fLength, ny / fLength, 1.0f / fLength});
            }
        return Scene;
    }

    SScene MakeCrateScene()
    {
        SScene    Scene;
        SMaterial Crate;
        Crate.m_strName = "Crate";
        // The order matters: with no explicit numbers the side becomes submaterial 0 and the lid
        // 1, matching the face numbers from MakeBox.
        for (char const * pcSide : {"Crate_Side", "Crate_Lid"})
        {
            SMaterial Sub;
            Sub.m_strName    = pcSide;
            Sub.m_vecDiffuse = {0.8f, 0.6f, 0.4f};
            Sub.m_fShine     = 0.25f;
            SMap Diffuse;
            Diffuse.m_strName   = std::string(pcSide) + "_Diffuse";
            Diffuse.m_strBitmap = std::string("maps/") + pcSide + ".tga";
            Sub.m_arrMaps.push_back(Diffuse);
            Crate.m_arrSubMaterials.push_back(Sub);
        }
        Scene.m_arrMaterials.push_back(Crate);
        SMesh & Box = Scene.AddMesh("Crate");
        Box         = MakeBox("Crate", 50.0f);
        return Scene;
    }

    SScene MakePropsScene()
    {
        SScene    Scene;
        SMaterial Stone;
        Stone.m_strName = "Stone_Wall";
        SMap Diffuse;
        Diffuse.m_strName   = "Stone_Diffuse";
        Diffuse.m_strBitmap = "maps/Stone_Wall.tga";
        Stone.m_arrMaps.push_back(Diffuse);
        Scene.m_arrMaterials.push_back(Stone);

        SMesh & Barrel = Scene.AddMesh("Barrel");
        Barrel         = MakeBox("Barrel", 30.0f);
        // The stone material has no submaterials, so the box's two face numbers are replaced with
        // 0; the other meshes of this scene do the same.
        Barrel.m_arrMaterialIds.assign(Barrel.m_arrFaces.size(), 0);
        Barrel.m_Node.m_arrRows[3] = {200.0f, 0.0f, 0.0f};
        // Vertices are written without applying the node's transform, so the move by 200 is made
        // in both the node row and the positions.
        for (Vec3 & vec : Barrel.m_arrVertices)
            vec[0] += 200.0f;
        SHelper & Offset           = Scene.AddHelper("Dummy_Offset_Back_01");
        Offset.m_Node.m_arrRows[3] = {200.0f, -60.0f, 0.0f};
        SMesh & Collision          = Scene.AddMesh("Barrel_COL");
        Collision                  = MakeBox("Barrel_COL", 32.0f);
        Collision.m_arrMaterialIds.assign(Collision.m_arrFaces.size(), 0);
        // Leaves a mesh with no texture channel, so the export has no texture vertices or faces
        // for it.
        Collision.m_arrTexChannels.clear();
        SMesh & Table = Scene.AddMesh("Table");
        Table         = MakeBox("Table", 40.0f);
        Table.m_arrMaterialIds.assign(Table.m_arrFaces.size(), 0);

        Scene.BeginGroup("REPLACE_Chair01");
        Scene.AddHelper("Chair01_Origin");
        SHelper & AxisX       = Scene.AddHelper("Rotate_X_Chair01");
        // These helpers set only the position field and leave the rows as they were, the reverse
        // of the offset helper above, which sets only row 3.
        AxisX.m_Node.m_vecPos = {2.0f, 0.0f, 0.0f};
        SHelper & AxisZ       = Scene.AddHelper("Rotate_Z_Chair01");
        AxisZ.m_Node.m_vecPos = {0.0f, 0.0f, 5.0f};
        SMesh & Chair         = Scene.AddMesh("Chair01");
        Chair                 = MakeBox("Chair01", 20.0f);
        Chair.m_arrMaterialIds.assign(Chair.m_arrFaces.size(), 0);
        Scene.EndGroup();
        return Scene;
    }
} // namespace asewriter
