// The debug views: a material drawn flat in one colour, or by what the
// view shows (depth, ambient occlusion, directional shadows, lightmaps).
// The engine picks the view with one of XFX_INDICATOR_DEPTH,
// XFX_INDICATOR_AMBIENTOCCLUSION, XFX_INDICATOR_DIRLIGHTSHADOWS,
// XFX_INDICATOR_LIGHTMAPS and XFX_INDICATOR_MISC, and the geometry with
// XFX_LIGHTMAP/XFX_DIRLIGHTMAP, XFX_INSTANCED and the tree-billboard
// vertex sets XFX_ST_BILLBOARDS_VERT1/XFX_ST_BILLBOARDS_VERT2. The flat
// colour is the indicator's own pixel register c5.

// Globals of the shader admin (vertex c0-c30, pixel c0-c4).
float4x4 g_matViewProj : register(c0);
float4 g_vCameraPosition : register(c11);
float4 g_vFogParams : register(c30);

float4 g_vPixelCamera : register(c0);

// Per object: instance i has its data in c32 + 4i and its world matrix,
// three rows, in c33 + 4i.
float4 g_vInstanceData[200] : register(c32);

// The indicator's colour.
float4 g_vIndicatorColor : register(c5);

sampler2D g_SamplerDepth : register(s0);
sampler2D g_SamplerShadow : register(s2);
sampler2D g_SamplerLightmap : register(s4);

struct VS_INPUT
{
    float4 vPosition : POSITION;
    float3 vNormal : NORMAL;
    float2 vTexCoord : TEXCOORD0;
#ifdef XFX_LIGHTMAP
    float2 vLightmapCoord : TEXCOORD1;
#endif
#ifdef XFX_INSTANCED
    float4 vInstance : TEXCOORD4;
#endif
};

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float4 vData : TEXCOORD0;
    float2 vLightmapCoord : TEXCOORD1;
};

VS_OUTPUT VS_Default(VS_INPUT In)
{
    VS_OUTPUT Out;
    float4 vPosition = In.vPosition;
#ifdef XFX_ST_BILLBOARDS_VERT1
    vPosition.xy = vPosition.xy + In.vTexCoord;
#endif
#ifdef XFX_ST_BILLBOARDS_VERT2
    vPosition.xy = vPosition.xy - In.vTexCoord;
#endif
    float4 vWorld;
    vWorld.x = dot(vPosition, g_vInstanceData[1]);
    vWorld.y = dot(vPosition, g_vInstanceData[2]);
    vWorld.z = dot(vPosition, g_vInstanceData[3]);
    vWorld.w = 1.0f;
#ifdef XFX_INSTANCED
    vWorld.xyz = vWorld.xyz + In.vInstance.xyz;
#endif
    Out.vPosition = mul(vWorld, g_matViewProj);
    Out.vData = float4(Out.vPosition.z * g_vFogParams.y, In.vNormal.y * 0.5f + 0.5f, 0.0f, 1.0f);
    Out.vLightmapCoord = In.vTexCoord;
#ifdef XFX_LIGHTMAP
    Out.vLightmapCoord = In.vLightmapCoord;
#endif
    return Out;
}

float4 PS_Default(VS_OUTPUT In) : COLOR
{
    float4 vColor = g_vIndicatorColor;
#ifdef XFX_INDICATOR_DEPTH
    vColor = float4(In.vData.x, In.vData.x, In.vData.x, 1.0f);
#endif
#ifdef XFX_INDICATOR_AMBIENTOCCLUSION
    vColor = float4(In.vData.y, In.vData.y, In.vData.y, 1.0f);
#endif
#ifdef XFX_INDICATOR_DIRLIGHTSHADOWS
    vColor = tex2D(g_SamplerShadow, In.vLightmapCoord);
#endif
#ifdef XFX_INDICATOR_LIGHTMAPS
    vColor = float4(0.0f, 0.0f, 0.0f, 1.0f);
#ifdef XFX_LIGHTMAP
    vColor = tex2D(g_SamplerLightmap, In.vLightmapCoord);
#endif
#endif
    return vColor;
}
