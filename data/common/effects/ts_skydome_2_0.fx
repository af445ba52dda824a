// The sky dome: the sky's colour blended towards the haze near the horizon
// and towards the sun around the sun's direction, with clouds over it. The
// engine compiles it with XFX_SUN_OCCLUSION_BILLBOARD (the sun is hidden
// behind the clouds) and the inputs' XFX_PS_CLOUDS and XFX_PS_ABSORBATION;
// entries VS and PS.
//
// The dome is a grid spanning -1 to 1 in x and y on the plane z = 1, drawn
// with the camera's own view and projection and with only a position in
// its vertices: the grid is the screen itself at the far plane. Each point
// is put there in clip space (depth 1, so that everything drawn before it
// stays in front), and the direction it shows is found through the
// camera's inverse projection and inverse view, so that the sky turns with
// the camera and never moves with it.

// Globals of the shader admin (vertex c0-c30).
float4x4 g_matViewProj : register(c0);
float4x4 g_matInvProj : register(c4);
float4x3 g_matInvView : register(c8);

// The material's pools; their first registers are the material's own:
// vertex c31 the sun's direction (the way its light travels), c32 the
// sun's colour, c33 the sky's, c34 the haze's, c35-c37 the world matrix
// (which the screen grid has no use for); pixel c6 the clouds' colour, c7
// the sun's colour.
float4 g_vShaderData[24] : register(c31);
float4 g_ShaderData[10] : register(c6);
sampler2D g_SamplerData[7] : register(s9);

struct VS_INPUT
{
    float4 vPosition : POSITION;
};

// The cloud layers' coordinates: the direction projected onto a ceiling
// above the eye, flattened towards the horizon.
#define XFX_VS_INPUT_TEX0 vCloud

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float4 vSky : TEXCOORD0;
    // The cloud coordinates, and in z how much of the clouds shows: they
    // thin out into the haze over the last few degrees above the horizon,
    // where their coordinates grow without bound and the pictures would
    // smear into streaks.
    float3 vTexCoord : TEXCOORD1;
#ifdef XFX_VS_TEX0
    float2 vTex0 : TEXCOORD2;
#define XFX_PS_TEX0 In.vTex0
#endif
#ifdef XFX_VS_TEX1
    float2 vTex1 : TEXCOORD3;
#define XFX_PS_TEX1 In.vTex1
#endif
    // The absorption images' coordinates.
#ifdef XFX_VS_TEX2
    float2 vTex2 : TEXCOORD4;
#define XFX_PS_TEX2 In.vTex2
#endif
#ifdef XFX_VS_TEX3
    float2 vTex3 : TEXCOORD5;
#define XFX_PS_TEX3 In.vTex3
#endif
};

VS_OUTPUT VS(VS_INPUT In)
{
    VS_OUTPUT Out;
    float2 vScreen = In.vPosition.xy;
    Out.vPosition = float4(vScreen, 1.0f, 1.0f);
    // The point of the near plane under this screen point, in view space:
    // the eye looks through it.
    float4 vNear = mul(float4(vScreen, 0.0f, 1.0f), g_matInvProj);
    float3 vView = vNear.xyz / vNear.w;
    float3 vDirection = normalize(vView.x * g_matInvView[0] + vView.y * g_matInvView[1] + vView.z * g_matInvView[2]);
    // Haze in a low band over the horizon, and below it.
    float fAbove = saturate(vDirection.y);
    float fHaze = 1.0f - fAbove;
    fHaze = fHaze * fHaze;
    fHaze = fHaze * fHaze;
    fHaze = fHaze * fHaze;
    fHaze = fHaze * fHaze;
    float fSun = saturate(dot(vDirection, -g_vShaderData[0].xyz));
    float fGlow = fSun * fSun;
    fGlow = fGlow * fGlow;
    fGlow = fGlow * fGlow;
    fGlow = fGlow * fGlow;
    float3 vSky = lerp(g_vShaderData[2].xyz, g_vShaderData[3].xyz, fHaze);
    Out.vSky = float4(lerp(vSky, g_vShaderData[1].xyz, fGlow), fSun);
    float2 vCloud = vDirection.xz / (fAbove + 0.1f);
    Out.vTexCoord = float3(vCloud, saturate(6.0f * fAbove));
#ifdef XFX_VS_TEX0
    Out.vTex0 = XFX_VS_TEX0;
#endif
#ifdef XFX_VS_TEX1
    Out.vTex1 = XFX_VS_TEX1;
#endif
#ifdef XFX_VS_TEX2
    Out.vTex2 = XFX_VS_TEX2;
#endif
#ifdef XFX_VS_TEX3
    Out.vTex3 = XFX_VS_TEX3;
#endif
    return Out;
}

float4 PS(VS_OUTPUT In) : COLOR
{
    float3 vColor = In.vSky.xyz;
    // A cloud image is grey, its density in red and green alike (the
    // absorption image is built from its red); the density is the lesser
    // of the two, so that a layer without an image, which samples the
    // magenta error image (no green), leaves the sky clear instead of
    // tinting it. The absorption image holds in each channel how much cloud
    // lies towards one side; light reaches a cloud through its thinnest
    // side, so the clouds are darker by the least of the four: a cloud
    // with cloud all around is darker, and a missing absorption image
    // (magenta, no green) darkens nothing.
    float fClouds = 0.0f;
#ifdef XFX_PS_CLOUDS
    float4 vLayers = saturate(XFX_PS_CLOUDS);
    fClouds = min(vLayers.r, vLayers.g) * In.vTexCoord.z;
#endif
    float3 vClouds = g_ShaderData[0].xyz;
#ifdef XFX_PS_ABSORBATION
    float4 vAround = saturate(XFX_PS_ABSORBATION);
    vClouds = vClouds * (1.0f - 0.5f * min(min(vAround.r, vAround.g), min(vAround.b, vAround.a)));
#endif
    vColor = lerp(vColor, vClouds, fClouds * g_ShaderData[0].w);
#ifdef XFX_SUN_OCCLUSION_BILLBOARD
    vColor = vColor + g_ShaderData[1].xyz * In.vSky.w * (1.0f - fClouds);
#endif
    return float4(vColor, 1.0f);
}
