0float4 Tint : DIFFUSE < string UIName = "tint"; float UIMin = -1.5; > = {1, 0.5, 0.25, 1};
float4x4 World : WORLD;
row_major float3x3 Basis;
int Count = 0x10;
bool Lit = true;
float4 Weights[3];
string Label = "label";
texture Map;
sampler2D MapSampler = sampler_state { Texture = <Map>; MinFilter = Linear; AddressU = Clamp; MipMapLodBias = -0.5; };
static float Hidden = 2;
struct S { float4 a; };
float4 f(float2 uv : TEXCOORD0) : COLOR { return Tint; }
technique Blend < string Group = "fx"; >
{
    pass Base
    {
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = None;
        ColorWriteEnable = Red | Green | 4; FogStart = 10.5; StencilRef = 0x10; ZFunc = LessEqual;
        PixelShader = NULL;
    }
    pass < float Strength = 2; > { ZWriteEnable = false; }
}
technique { pass { StencilFunc = Always; } }
